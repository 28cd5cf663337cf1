# Runs the tests of a Windows build made on Linux under Wine: every test program, and GoogleTest's
# listing of each program's tests, goes through a script made here, which keeps a Wine prefix of
# this build's own and finds Qt's and MinGW's DLLs where they are.
set(DAPPLEX_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine")
set(dll_folders "")
foreach(dll IN LISTS DAPPLEX_MINGW_RUNTIME)
    get_filename_component(folder "${dll}" DIRECTORY)
    list(APPEND dll_folders "${folder}")
endforeach()
get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core)
    get_target_property(qt_core Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(folder "${qt_core}" DIRECTORY)
list(APPEND dll_folders "${folder}")
list(REMOVE_DUPLICATES dll_folders)
# WINEPATH holds Windows paths; Wine's drive Z: is the root of the file system.
set(DAPPLEX_WINE_PATH "")
foreach(folder IN LISTS dll_folders)
    string(REPLACE "/" "\\" folder "Z:${folder}")
    list(APPEND DAPPLEX_WINE_PATH "${folder}")
endforeach()

# The GUI tests run on Qt's offscreen platform, which on Windows reads its fonts from one folder:
# the faces the layout checks are measured in on Linux, so that they measure the same here
# (tests/support/faces.h).
set(DAPPLEX_TEST_FONTS "${CMAKE_BINARY_DIR}/test-fonts")
file(GLOB test_fonts /usr/share/fonts/truetype/dejavu/DejaVu*.ttf
                     /usr/share/fonts/truetype/liberation/Liberation*.ttf)
if(NOT test_fonts)
    message(FATAL_ERROR "No DejaVu or Liberation fonts for the GUI tests under Wine "
                        "(scripts/install-deps.sh installs fonts-dejavu-core fonts-liberation)")
endif()
file(REMOVE_RECURSE "${DAPPLEX_TEST_FONTS}")
file(COPY ${test_fonts} DESTINATION "${DAPPLEX_TEST_FONTS}")

configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in" "${CMAKE_BINARY_DIR}/wine-run.sh" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run.sh")

# One Wine session for the whole run (see wine-run.sh): every test program requires it; the
# tests of each program are listed when CTest starts, one program after the other, not while
# building, where many would start Wine at once.
add_test(NAME windows.wine_session.start COMMAND ${CMAKE_BINARY_DIR}/wine-run.sh --session-start)
add_test(NAME windows.wine_session.end COMMAND ${CMAKE_BINARY_DIR}/wine-run.sh --session-end)
set_tests_properties(windows.wine_session.start PROPERTIES FIXTURES_SETUP wine_session
    TIMEOUT ${DAPPLEX_TEST_TIMEOUT})
set_tests_properties(windows.wine_session.end PROPERTIES FIXTURES_CLEANUP wine_session
    TIMEOUT ${DAPPLEX_TEST_TIMEOUT})
set(DAPPLEX_DISCOVERY_MODE PRE_TEST)
set(DAPPLEX_WINE_TEST_PROPERTIES FIXTURES_REQUIRED wine_session)
