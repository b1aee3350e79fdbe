# The browser build's targets. `pellmora` is the headless runner for node (pellmora.js + pellmora.wasm),
# reading the real file system, so `node pellmora.js --headless --replay FILE` works as on the desktop.
target_link_options(pellmora PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1
                    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

add_executable(sine_cosine_bits ${CMAKE_SOURCE_DIR}/tests/tools/sine_cosine_bits.cpp)
target_link_libraries(sine_cosine_bits PRIVATE pellmora_engine)
target_link_options(sine_cosine_bits PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)

# The page, in page/: index.html, index.js and index.wasm, with the scene file packed in where the
# game looks for it.
file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
add_executable(pellmora_page ${web_srcs})
target_compile_options(pellmora_page PRIVATE ${PELLMORA_WARNINGS})
target_link_libraries(pellmora_page PRIVATE pellmora_drawing)
set(pellmora_scene_file ${CMAKE_SOURCE_DIR}/scene/pellmora.scene.json)
target_link_options(pellmora_page PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
                    -sMAX_WEBGL_VERSION=1 -sMINIFY_HTML=0 -lGL --shell-file ${CMAKE_SOURCE_DIR}/app/web/shell.html
                    --embed-file ${pellmora_scene_file}@${pellmora_scene_file})
set_target_properties(pellmora_page PROPERTIES SUFFIX ".html" OUTPUT_NAME index
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page
                      LINK_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/shell.html;${pellmora_scene_file}")
