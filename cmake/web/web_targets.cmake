# The browser build's targets. `pellmora` is the headless runner for node (pellmora.js + pellmora.wasm),
# reading the real file system, so `node pellmora.js --headless --replay FILE` works as on the desktop.
target_link_options(pellmora PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1
                    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

add_executable(sine_cosine_bits ${CMAKE_SOURCE_DIR}/tests/tools/sine_cosine_bits.cpp)
target_link_libraries(sine_cosine_bits PRIVATE pellmora_engine)
target_link_options(sine_cosine_bits PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
