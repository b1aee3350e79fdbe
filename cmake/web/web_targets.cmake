# The browser build's targets. `pellmora` is the headless runner for node (pellmora.js + pellmora.wasm),
# reading the real file system, so `node pellmora.js --headless --replay FILE` works as on the desktop.
target_link_options(pellmora PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1
                    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

add_executable(sine_cosine_bits ${CMAKE_SOURCE_DIR}/tests/tools/sine_cosine_bits.cpp)
target_link_libraries(sine_cosine_bits PRIVATE pellmora_engine)
target_link_options(sine_cosine_bits PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)

# The page, in page/: index.html, index.js and index.wasm, with the scene file packed in where the
# game looks for it.
# The page is the top layer: the shared front end under it, and the command line it reads its address with
# (app/main/page_flags.h).
file(GLOB_RECURSE web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
pellmora_layer_root(web_root pellmora_page app/web)
add_executable(pellmora_page ${web_srcs})
target_include_directories(pellmora_page PRIVATE ${web_root})
target_compile_options(pellmora_page PRIVATE ${PELLMORA_WARNINGS})
target_link_libraries(pellmora_page PRIVATE pellmora_front pellmora_main)
set(pellmora_scene_file ${CMAKE_SOURCE_DIR}/scene/pellmora.scene.json)
target_link_options(pellmora_page PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
                    -sMAX_WEBGL_VERSION=1 -sMINIFY_HTML=0 -lGL --shell-file ${CMAKE_SOURCE_DIR}/app/web/shell.html
                    --embed-file ${pellmora_scene_file}@${pellmora_scene_file})
set_target_properties(pellmora_page PROPERTIES SUFFIX ".html" OUTPUT_NAME index
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page
                      LINK_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/shell.html;${pellmora_scene_file}")

# What makes the page installable and playable offline, beside it in page/: the manifest, the icons
# (the desktop's own, drawn by a native pellmora --icon: the one PELLMORA_ICON_TOOL names, or one built
# here in host/ with the machine's compiler) and the service worker, sw.js, which keeps every file of
# the page under a version that is a hash of them all. The worker is written after each link of the page,
# which any change to the icons, the manifest or the worker's template makes again.
set(PELLMORA_ICON_TOOL "" CACHE FILEPATH "a native pellmora that draws the page's icons; empty: one is built in host/")
set(page_dir ${CMAKE_BINARY_DIR}/page)
if(PELLMORA_ICON_TOOL)
  set(icon_tool ${PELLMORA_ICON_TOOL})
else()
  include(ExternalProject)
  set(icon_tool ${CMAKE_BINARY_DIR}/host/pellmora)
  ExternalProject_Add(pellmora_icon_tool SOURCE_DIR ${CMAKE_SOURCE_DIR} BINARY_DIR ${CMAKE_BINARY_DIR}/host
                      CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
                      BUILD_COMMAND ${CMAKE_COMMAND} --build . --target pellmora
                      INSTALL_COMMAND "" BUILD_ALWAYS ON BUILD_BYPRODUCTS ${icon_tool})
endif()
set(page_extras ${page_dir}/manifest.json)
add_custom_command(OUTPUT ${page_dir}/manifest.json
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/manifest.json ${page_dir}/manifest.json
                   DEPENDS ${CMAKE_SOURCE_DIR}/app/web/manifest.json VERBATIM)
foreach(icon "favicon.png 48" "icon-192.png 192" "icon-512.png 512" "icon-maskable-192.png 192 --icon-maskable"
             "icon-maskable-512.png 512 --icon-maskable")
  separate_arguments(icon)
  list(POP_FRONT icon name size)
  add_custom_command(OUTPUT ${page_dir}/${name}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
                     COMMAND ${icon_tool} --icon ${page_dir}/${name} --icon-size ${size} ${icon}
                             --scene ${pellmora_scene_file}
                     DEPENDS ${icon_tool} ${pellmora_scene_file} VERBATIM)
  list(APPEND page_extras ${page_dir}/${name})
endforeach()
add_custom_target(pellmora_page_extras DEPENDS ${page_extras})
if(NOT PELLMORA_ICON_TOOL)
  add_dependencies(pellmora_page_extras pellmora_icon_tool)
endif()
add_dependencies(pellmora_page pellmora_page_extras)
set(page_worker ${CMAKE_SOURCE_DIR}/app/web/service_worker.js ${CMAKE_SOURCE_DIR}/cmake/web/page_worker.cmake)
set_property(TARGET pellmora_page APPEND PROPERTY LINK_DEPENDS ${page_extras} ${page_worker})
# Then each text and wasm file's .gz twin (cmake/web/page_gzip.cmake), the worker's among them.
set_property(TARGET pellmora_page APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web/page_gzip.cmake)
add_custom_command(TARGET pellmora_page POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -DPAGE=${page_dir} -DTEMPLATE=${CMAKE_SOURCE_DIR}/app/web/service_worker.js
                           -P ${CMAKE_SOURCE_DIR}/cmake/web/page_worker.cmake
                   COMMAND ${CMAKE_COMMAND} -DPAGE=${page_dir} -P ${CMAKE_SOURCE_DIR}/cmake/web/page_gzip.cmake VERBATIM)
