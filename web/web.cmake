# The browser build's program and page (included by CMakeLists.txt when
# SL_WEB is on). `sightline_web_site` puts the page, the program, its data
# package and the page's scripts together in build-web/site.
get_filename_component(SL_WEB_SITE ${CMAKE_BINARY_DIR}/../site ABSOLUTE)
set(SL_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${SL_WEB_FONT})
    message(FATAL_ERROR "${SL_WEB_FONT} is missing: install fonts-dejavu-core")
endif()
# The level checker (defined with the program) runs in the page too
# (levels.html): the same game code under WebAssembly, so its table can be
# held to the desktop's.
# The data package changes with the assets, which the linker does not track.
file(GLOB_RECURSE SL_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
foreach(program sightline sightline_levels)
    set_target_properties(${program} PROPERTIES SUFFIX ".js")
    target_link_options(${program} PRIVATE
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
        -sEXIT_RUNTIME=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
        "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
        -lidbfs.js
        # What SDL's audio and its callbacks call in emscripten's JavaScript
        # library (a file, as the names start with '$').
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/js_library_functions.txt"
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
        "SHELL:--preload-file ${SL_WEB_FONT}@${SL_WEB_FONT}")
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${SL_WEB_ASSETS}
                 ${CMAKE_SOURCE_DIR}/web/js_library_functions.txt)
endforeach()

file(GLOB SL_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
add_custom_target(sightline_web_site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SL_WEB_SITE}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE_DIR:sightline>/sightline.js
            $<TARGET_FILE_DIR:sightline>/sightline.wasm $<TARGET_FILE_DIR:sightline>/sightline.data
            ${SL_WEB_PAGE_FILES} ${SL_WEB_SITE}
    DEPENDS sightline ${SL_WEB_PAGE_FILES}
    COMMENT "The page in ${SL_WEB_SITE}")
# The level checker beside the game's page, built on request (the browser
# tests ask for it): only levels.html loads it.
add_custom_target(sightline_web_levels
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SL_WEB_SITE}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE_DIR:sightline_levels>/sightline_levels.js
            $<TARGET_FILE_DIR:sightline_levels>/sightline_levels.wasm
            $<TARGET_FILE_DIR:sightline_levels>/sightline_levels.data ${SL_WEB_SITE}
    DEPENDS sightline_levels
    COMMENT "The level checker's page in ${SL_WEB_SITE}")

