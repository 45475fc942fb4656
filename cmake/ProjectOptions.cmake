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
