# Run by CPack over the staged files just before they are packed: beyond the debug symbols
# that CPack strips, the programs and the Python module lose the compilers' version strings
# (.comment) and the .note section, as Debian's own packages do.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
    if(IS_SYMLINK "${path}")
        continue()
    endif()
    file(READ "${path}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND "${CPACK_TAVO_STRIP}" --remove-section=.comment
                                --remove-section=.note "${path}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
