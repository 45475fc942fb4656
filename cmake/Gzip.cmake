# Files installed gzipped, as Debian keeps man pages and changelogs: at the best compression and
# without the name or a time stamp in the header, so the same text always gives the same bytes.
find_program(KIRANDEL_GZIP gzip REQUIRED)

# Compresses <file> (made at configure time) into <file>.gz beside it and installs that into
# <destination>.
function(kirandel_install_gzipped file destination)
    if(NOT EXISTS ${file}.gz OR ${file} IS_NEWER_THAN ${file}.gz)
        execute_process(COMMAND ${KIRANDEL_GZIP} -9n -c ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            file(REMOVE ${file}.gz)
            message(FATAL_ERROR "gzip could not compress ${file}")
        endif()
    endif()
    install(FILES ${file}.gz DESTINATION ${destination})
endfunction()
