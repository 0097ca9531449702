# For a Qt without its SVG module (the Windows build): every SVG file of the given resource files is
# drawn once by the build machine's renderer (packaging/RenderIcon.cpp against the host's Qt Svg) into
# a PNG that takes the drawing's place under the same resource name. Qt's image reader knows PNG by
# its content, so the code asks for the same names either way. Drawn when CMake configures, so that
# the resource compiler finds plain files; a changed drawing configures again.
set(KOLVEX_HOST_SVG_RENDERER "" CACHE FILEPATH "kolvex-render-icon built for the build machine")
set(KOLVEX_PICTURE_WIDTH 1600 CACHE STRING "Width in pixels of the drawings turned into bitmaps")

function(kolvex_svg_resources_as_png out_var)
    if(NOT EXISTS "${KOLVEX_HOST_SVG_RENDERER}")
        message(FATAL_ERROR "Qt has no SVG module here: set KOLVEX_HOST_SVG_RENDERER to the host's kolvex-render-icon")
    endif()
    set(generated "")
    foreach(qrc IN LISTS ARGN)
        get_filename_component(qrc_dir ${qrc} DIRECTORY)
        get_filename_component(qrc_name ${qrc} NAME_WLE)
        set(png_dir ${CMAKE_CURRENT_BINARY_DIR}/png_resources/${qrc_name})
        file(MAKE_DIRECTORY ${png_dir})
        file(READ ${qrc} content)
        string(REGEX MATCHALL "<file alias=\"[^\"]+\">[^<]+\\.svg</file>" entries "${content}")
        foreach(entry IN LISTS entries)
            string(REGEX REPLACE "<file alias=\"[^\"]+\">([^<]+)</file>" "\\1" svg "${entry}")
            get_filename_component(svg_name ${svg} NAME_WLE)
            set(png ${png_dir}/${svg_name}.png)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrc_dir}/${svg})
            if(NOT EXISTS ${png} OR ${qrc_dir}/${svg} IS_NEWER_THAN ${png})
                execute_process(
                    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                            ${KOLVEX_HOST_SVG_RENDERER} --picture ${qrc_dir}/${svg} ${png} ${KOLVEX_PICTURE_WIDTH}
                    RESULT_VARIABLE drawn)
                if(NOT drawn EQUAL 0)
                    message(FATAL_ERROR "${svg} could not be drawn as a bitmap")
                endif()
            endif()
            string(REPLACE ">${svg}<" ">${png}<" content "${content}")
        endforeach()
        set(png_qrc ${png_dir}/${qrc_name}.qrc)
        file(CONFIGURE OUTPUT ${png_qrc} CONTENT "${content}")
        list(APPEND generated ${png_qrc})
    endforeach()
    set(${out_var} ${generated} PARENT_SCOPE)
endfunction()
