# Settings of the browser build (Emscripten) that every target shares.
# Exceptions are JavaScript's: wasm exceptions together with Asyncify crash
# the optimiser. The build tools run on the host.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
include(${CMAKE_CURRENT_LIST_DIR}/HostTools.cmake)
