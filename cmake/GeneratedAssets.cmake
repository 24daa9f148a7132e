# Assets made at build time and bundled under ":/assets/...":
# - exercise files: every bank content/questions/<subject>.json names its
#   folder and its number of exercises; ExerciseGen.cmake writes
#   assets/<folder>/Exercise<N>.json from it.
set(ZORVANE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(generated_assets)

file(GLOB question_banks CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/questions/*.json)
foreach(bank ${question_banks})
  file(READ ${bank} bank_json)
  string(JSON folder GET "${bank_json}" folder)
  string(JSON count GET "${bank_json}" exercises)
  set(outs)
  foreach(n RANGE 1 ${count})
    list(APPEND outs ${ZORVANE_GENERATED_DIR}/assets/${folder}/Exercise${n}.json)
  endforeach()
  add_custom_command(OUTPUT ${outs}
    COMMAND ${CMAKE_COMMAND} -DBANK=${bank} -DOUT=${ZORVANE_GENERATED_DIR}/assets/${folder}
            -P ${CMAKE_SOURCE_DIR}/cmake/ExerciseGen.cmake
    DEPENDS ${bank} ${CMAKE_SOURCE_DIR}/cmake/ExerciseGen.cmake
    COMMENT "Exercises of ${folder}"
    VERBATIM)
  list(APPEND generated_assets ${outs})
endforeach()

# - pictures and PDFs: every source art/<path>.<kind> (kind svg, cover or txt)
#   becomes assets/<path>, drawn by tools/art-gen. "art/CAMaps/Syria.webp.svg"
#   gives "assets/CAMaps/Syria.webp".
file(GLOB_RECURSE art_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/art
  ${CMAKE_SOURCE_DIR}/art/*.svg ${CMAKE_SOURCE_DIR}/art/*.cover ${CMAKE_SOURCE_DIR}/art/*.txt)
foreach(src ${art_sources})
  string(REGEX REPLACE "\\.(svg|cover|txt)$" "" rel "${src}")
  set(out ${ZORVANE_GENERATED_DIR}/assets/${rel})
  get_filename_component(out_dir "${out}" DIRECTORY)
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:art-gen> "${CMAKE_SOURCE_DIR}/art/${src}" "${out}"
    DEPENDS "${CMAKE_SOURCE_DIR}/art/${src}" art-gen
    COMMENT "Drawing assets/${rel}"
    VERBATIM)
  list(APPEND generated_assets "${out}")
endforeach()
