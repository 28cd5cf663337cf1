# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers, the POSIX-threads flavour
# (std::thread and std::mutex work with it; the win32 flavour has neither in GCC 12).
# Used for Qt itself (scripts/build-qt-windows.sh) and for the program (scripts/windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MingwTriplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MingwTriplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MingwTriplet}-g++-posix)
set(CMAKE_RC_COMPILER ${MingwTriplet}-windres)
set(CMAKE_AR ${MingwTriplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MingwTriplet}-gcc-ranlib-posix CACHE FILEPATH "")

# Headers, libraries and CMake packages come from the MinGW sysroot and from the prefixes
# given in CMAKE_PREFIX_PATH (the Windows Qt); programs run during the build are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MingwTriplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
