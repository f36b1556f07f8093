cmake_minimum_required(VERSION 3.20)
# One check of cmake/module_graph.cmake in script mode (tests/module_graph/check.cmake
# runs it once a case): MODE is "includes" (ROOT, DIR, DEPS) or "table"
# (TABLE, GRAPH); DEPS and FORBIDDEN are comma-separated lists.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/module_graph.cmake)
if(MODE STREQUAL "includes")
    string(REPLACE "," ";" DEPS "${DEPS}")
    string(REPLACE "," ";" FORBIDDEN "${FORBIDDEN}")
    file(GLOB_RECURSE files ${ROOT}/${DIR}/*.cpp ${ROOT}/${DIR}/*.h)
    sl_check_module_includes(ROOT ${ROOT} DIR ${DIR} FILES ${files} DEPS ${DEPS}
                             FORBIDDEN ${FORBIDDEN})
elseif(MODE STREQUAL "table")
    sl_check_layer_table(TABLE ${TABLE} GRAPH ${GRAPH})
else()
    message(FATAL_ERROR "MODE must be includes or table")
endif()
