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
