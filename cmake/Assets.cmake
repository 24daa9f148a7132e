# The asset bundle: everything under assets/ (read as "assets/..."), the fonts
# the setup script unpacked into the build, and the sample cloud content.
set(ZORVANE_FONT_DIR "${CMAKE_BINARY_DIR}/fonts" CACHE PATH "Folder holding the Poppins TTF files")

file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/content/*)
list(FILTER asset_files EXCLUDE REGEX "/\\.")
list(FILTER content_files EXCLUDE REGEX "/\\.")
# Question banks are build input: the exercise files made from them are bundled.
list(FILTER content_files EXCLUDE REGEX "^content/questions/")
include(${CMAKE_CURRENT_LIST_DIR}/GeneratedAssets.cmake)

add_library(zassets STATIC ${CMAKE_BINARY_DIR}/stubs/zassets.cpp)
file(WRITE ${CMAKE_BINARY_DIR}/stubs/zassets.cpp "// resources only\n")
if(asset_files OR content_files)
  qt_add_resources(zassets "bundle" PREFIX "/" BASE ${CMAKE_SOURCE_DIR} FILES ${asset_files} ${content_files})
endif()

if(generated_assets)
  qt_add_resources(zassets "generated" PREFIX "/" BASE ${ZORVANE_GENERATED_DIR} FILES ${generated_assets})
endif()

file(GLOB font_files ${ZORVANE_FONT_DIR}/*.ttf)
if(font_files)
  qt_add_resources(zassets "fonts" PREFIX "/fonts" BASE ${ZORVANE_FONT_DIR} FILES ${font_files})
else()
  message(WARNING "No Poppins fonts in ${ZORVANE_FONT_DIR}: run scripts/setup")
endif()

# Generated assets (exercise files and the like) are added by generators that
# append to this list before the bundle is linked.
set_property(GLOBAL PROPERTY ZORVANE_GENERATED_ASSETS "")
