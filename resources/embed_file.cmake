# Writes a header holding a file's bytes as `inline constexpr unsigned char NAME[]`.
# Run as: cmake -DINPUT=file -DOUTPUT=header -DNAME=kName -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${source}; do not edit.\n#pragma once\n\nnamespace kirandel::resources {\n\n"
    "inline constexpr unsigned char ${NAME}[] = {\n    ${bytes}\n};\n\n} // namespace kirandel::resources\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
