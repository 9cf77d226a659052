# Run by `cpack -G DEB` after everything else is installed into the package's
# tree: what dh_strip, dh_compress and dh_installchangelogs would do.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
endfunction()

# Symbols and the compilers' notes serve no user; the package's size does.
file(GLOB programs "${root}/${PP_DEB_BINDIR}/*")
foreach(program IN LISTS programs)
  run("${PP_DEB_STRIP}" --remove-section=.comment --remove-section=.note "${program}")
endforeach()

# -n: no name or time stamp inside, so the same input gives the same bytes.
file(GLOB pages "${root}/${PP_DEB_MANDIR}/man*/*.[1-9]")
foreach(page IN LISTS pages)
  run(gzip -9nf "${page}")
endforeach()
run(gzip -9nc "${PP_DEB_CHANGELOG}" OUTPUT_FILE "${root}/${PP_DEB_DOCDIR}/changelog.gz")
