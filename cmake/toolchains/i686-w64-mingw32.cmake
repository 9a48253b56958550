# Cross build for Windows with Debian's MinGW-w64 (i686), posix thread model,
# linked statically so each .exe runs on a bare Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LUMVEX_MINGW_TRIPLET i686-w64-mingw32)

set(CMAKE_C_COMPILER ${LUMVEX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMVEX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMVEX_MINGW_TRIPLET}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${LUMVEX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Tests and tools run through Wine on the build machine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
