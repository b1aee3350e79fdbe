# Writes the page's service worker, PAGE/sw.js, from app/web/service_worker.js: the list of the page's
# files and a version that is a hash of them all, so any change to any file makes a new worker.
# Usage: cmake -DPAGE=DIR -DTEMPLATE=FILE -P page_worker.cmake
file(GLOB names RELATIVE ${PAGE} ${PAGE}/*)
list(REMOVE_ITEM names sw.js)
# The .gz twins (page_gzip.cmake) are the same files as the server sends them, not files of the page.
list(FILTER names EXCLUDE REGEX "\\.gz(\\.part)?$")
list(SORT names)
set(sums "")
set(quoted "'./'")
foreach(name ${names})
  if(IS_DIRECTORY ${PAGE}/${name})
    continue()
  endif()
  file(SHA256 ${PAGE}/${name} sum)
  string(APPEND sums "${name} ${sum}\n")
  string(APPEND quoted ", '${name}'")
endforeach()
string(SHA256 all "${sums}")
string(SUBSTRING ${all} 0 16 PAGE_VERSION)
set(PAGE_FILES ${quoted})
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)
