# Language standard, warnings and sanitizers shared by every target of the project.
add_library(kirandel_options INTERFACE)
target_compile_features(kirandel_options INTERFACE cxx_std_20)
target_compile_options(kirandel_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual)
# gcc 12 at -O2 and above sees overlapping copies inside std::string's assignment of short literals
# where there are none (its bug 105329, mended in gcc 13); its -Wrestrict tells nothing there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(kirandel_options INTERFACE -Wno-restrict)
endif()

option(KIRANDEL_WERROR "Treat warnings as errors" OFF)
if(KIRANDEL_WERROR)
    target_compile_options(kirandel_options INTERFACE -Werror)
endif()

option(KIRANDEL_SANITIZE "Build with address and undefined behaviour sanitizers" OFF)
if(KIRANDEL_SANITIZE)
    target_compile_options(kirandel_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(kirandel_options INTERFACE -fsanitize=address,undefined)
endif()

# The hardening a distribution builds with: position-independent programs, the stack protector and
# stack clash protection, fortified libc calls, control-flow protection where the target has it, and
# a relocation table resolved at start-up and then made read-only. The fortified calls need
# optimisation, so the debug build goes without them, as do the sanitizer and fuzz builds, whose own
# checks of those calls take their place. KIRANDEL_FORTIFIED says, as a generator expression, whether
# a configuration has them.
option(KIRANDEL_HARDENING "Build with the usual hardening flags" ON)
set(KIRANDEL_FORTIFIED 0)
if(KIRANDEL_HARDENING)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    target_compile_options(kirandel_options INTERFACE -fstack-protector-strong)
    include(CheckCXXCompilerFlag)
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "KIRANDEL_HAS${flag}" supported)
        check_cxx_compiler_flag(${flag} ${supported})
        if(${supported})
            target_compile_options(kirandel_options INTERFACE ${flag})
        endif()
    endforeach()
    if(NOT KIRANDEL_SANITIZE AND NOT KIRANDEL_BUILD_FUZZ)
        set(KIRANDEL_FORTIFIED "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    endif()
    # -U first: a compiler that fortifies by default at another level would warn of a redefinition.
    target_compile_options(kirandel_options INTERFACE
        "$<${KIRANDEL_FORTIFIED}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
    target_link_options(kirandel_options INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
