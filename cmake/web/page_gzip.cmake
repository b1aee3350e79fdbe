# Writes a .gz twin beside each of the page's text and wasm files, PAGE/index.wasm.gz and so on, which
# pellmora-server sends as they are to a browser that takes gzip (docs/server.md): compressed once, at
# build time, at the best level. Pictures are compressed already. A twin whose file is gone goes too.
# Usage: cmake -DPAGE=DIR -P page_gzip.cmake
find_program(GZIP gzip REQUIRED)
file(GLOB twins ${PAGE}/*.gz)
foreach(twin ${twins})
  string(REGEX REPLACE "\\.gz$" "" plain ${twin})
  if(NOT EXISTS ${plain})
    file(REMOVE ${twin})
  endif()
endforeach()
file(GLOB files ${PAGE}/*.html ${PAGE}/*.js ${PAGE}/*.wasm ${PAGE}/*.json ${PAGE}/*.css ${PAGE}/*.svg ${PAGE}/*.txt)
foreach(file ${files})
  # -n: no name or time inside, so the same file makes the same twin.
  execute_process(COMMAND ${GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz.part RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
  file(RENAME ${file}.gz.part ${file}.gz)
endforeach()
