cmake_minimum_required(VERSION 3.20)
# The module graph's checks on a small tree (tree/: engine/low <- engine/mid <-
# game/top, which includes both, engine/spare, which nothing includes, and
# engine/up, which includes the program) and on a small layer table. Each case
# runs the check in a child cmake, as the configure step would, and looks at
# its verdict and its message.
set(here ${CMAKE_CURRENT_LIST_DIR})
set(failures "")

# expect(<name> <pass|fail> <regex or ""> <-D arguments...>)
function(expect name verdict pattern)
    execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${here}/run_check.cmake
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    # CMake wraps long messages at spaces.
    string(REGEX REPLACE "[ \n]+" " " out "${out}")
    if(verdict STREQUAL "pass" AND NOT rc EQUAL 0)
        list(APPEND failures "${name}: should pass, failed with:\n${out}")
    elseif(verdict STREQUAL "fail" AND rc EQUAL 0)
        list(APPEND failures "${name}: should fail, passed")
    elseif(pattern AND NOT out MATCHES "${pattern}")
        list(APPEND failures "${name}: the message does not match '${pattern}':\n${out}")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(tree -DMODE=includes -DROOT=${here}/tree)
expect(exact_graph pass "" ${tree} -DDIR=game/top -DDEPS=engine/mid,engine/low)
# engine/low is reachable through engine/mid, which no longer lets top.cpp include it.
expect(include_reached_only_through_a_dependency fail
       "game/top/top.cpp includes engine/low/, which game/top/ does not declare"
       ${tree} -DDIR=game/top -DDEPS=engine/mid)
expect(include_of_an_undeclared_folder fail
       "engine/mid/mid.h includes engine/low/, which engine/mid/ does not declare"
       ${tree} -DDIR=engine/mid)
# The program sits above every folder: an include of it is an arrow running up.
expect(include_of_the_program fail "engine/up/up.h includes app/, which engine/up/ does not declare"
       ${tree} -DDIR=engine/up -DDEPS=engine/low)
expect(declared_dependency_nothing_includes fail
       "game/top/ declares engine/spare/, which none of its files includes"
       ${tree} -DDIR=game/top -DDEPS=engine/mid,engine/low,engine/spare)
expect(both_faults_listed_in_one_run fail
       "top.cpp includes engine/low/.*declares engine/spare/"
       ${tree} -DDIR=game/top -DDEPS=engine/mid,engine/spare)
expect(dependency_on_a_forbidden_folder fail
       "game/top/ declares engine/mid/, which it may not depend on"
       ${tree} -DDIR=game/top -DDEPS=engine/mid,engine/low -DFORBIDDEN=engine/mid)
expect(forbidden_folder_not_declared pass "" ${tree} -DDIR=game/top -DDEPS=engine/mid,engine/low
       -DFORBIDDEN=engine/spare)

set(table -DMODE=table -DGRAPH=${here}/graph.txt)
expect(table_matches pass "" ${table} -DTABLE=${here}/table.md)
# The altered tables go to the folder it runs in (the build folder under ctest).
set(bad ${CMAKE_CURRENT_BINARY_DIR}/module_graph_tables)
file(READ ${here}/table.md good)
# table_case(<name> <text to replace> <replacement> <regex of the message>)
function(table_case name from to pattern)
    string(REPLACE "${from}" "${to}" text "${good}")
    if(text STREQUAL good)
        list(APPEND failures "${name}: the case changed nothing in the table")
    endif()
    file(WRITE ${bad}/${name}.md "${text}")
    expect(table_${name} fail "${pattern}" ${table} -DTABLE=${bad}/${name}.md)
    set(failures "${failures}" PARENT_SCOPE)
endfunction()
table_case(missing_row "| `engine/mid/` | the middle | `engine/low/` |\n" ""
           "engine/mid/ has no row")
table_case(wrong_dependency "`engine/mid/`, `engine/low/`" "`engine/mid/`"
           "game/top/ depends on \\[engine/low engine/mid\\], its row says \\[engine/mid\\]")
table_case(dependency_not_declared "| the lowest | - |" "| the lowest | `game/top/` |"
           "engine/low/ depends on \\[\\], its row says \\[game/top\\]")
table_case(extra_row "| `game/top/`" "| `game/gone/` | - | - |\n| `game/top/`"
           "game/gone/ has a row but no sl_module line")
table_case(row_twice "| `engine/low/` | the lowest | - |\n"
           "| `engine/low/` | the lowest | - |\n| `engine/low/` | again | - |\n"
           "engine/low/ has two rows")

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "module graph checks: every case as expected")
