# Linux: on X11 the window manager is asked for a window's frame before the window is shown. The
# clipboard's text is kept after the program has ended by a detached helper: ours on X11
# (keeper/), wl-copy on Wayland compositors that let it work without a window, which the program
# tells from the compositor's list of globals.
target_sources(dapplex_platform PRIVATE
    linux/clipboardkeeper.cpp
    linux/detachedprocess.cpp linux/detachedprocess.h
    linux/windowframe.cpp
    linux/xcbreply.h
)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
target_link_libraries(dapplex_platform PRIVATE PkgConfig::XCB PkgConfig::WAYLAND_CLIENT)
add_subdirectory(linux/keeper)
