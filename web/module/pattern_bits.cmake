# tavolix_pattern_bits: a pattern's bits and a bit flip for the page's bit
# row, a small library of its own. The WebAssembly module links it, and so
# does its native test (tests/web), so that the code is compiled once per
# build and tested as the module uses it.
add_library(tavolix_pattern_bits STATIC ${CMAKE_CURRENT_LIST_DIR}/pattern_bits.cpp)
target_include_directories(tavolix_pattern_bits PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tavolix_pattern_bits PUBLIC tavolix::engine PRIVATE tavolix_build_flags)
