/* The library's version texts, in one place for the boot's first line, the
 * version record the boot hands to the standard library and the
 * "/env/kzm2/..." values it sets from it. */
#ifndef KZM_PRIVATE_BOOT_VERSION_H
#define KZM_PRIVATE_BOOT_VERSION_H

#define KZM_VERSION_TEXT "2.17.3"
#define KZM_REVISION_TEXT "r8311"
#define KZM_PLATFORM_TEXT "WIN7"
#define KZM_ARCH_TEXT "X64"
#define KZM_COMPILER_TEXT "icc"
#define KZM_FLAVOUR_TEXT "release"
#define KZM_BUILD_TIME_TEXT "2018-01-24 15:17:59+9"

#endif
