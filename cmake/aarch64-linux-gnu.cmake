# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler (crossbuild-essential-arm64).
# CURBSIDE_ARM64_SYSROOT is the folder that scripts/arm64.sh unpacks the arm64 libraries into;
# programs built here run under qemu-user, which ctest and gtest's test discovery call for us.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT CURBSIDE_ARM64_SYSROOT)
  set(CURBSIDE_ARM64_SYSROOT $ENV{CURBSIDE_ARM64_SYSROOT})
endif()
set(CMAKE_FIND_ROOT_PATH ${CURBSIDE_ARM64_SYSROOT} /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must read only the sysroot's .pc files: scripts/arm64.sh sets PKG_CONFIG_LIBDIR and
# PKG_CONFIG_SYSROOT_DIR for the whole build.

# The arm64 C library comes with the cross compiler; the rest from the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR
    qemu-aarch64-static -L /usr/aarch64-linux-gnu
    -E LD_LIBRARY_PATH=${CURBSIDE_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu)
