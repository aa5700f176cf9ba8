# The named-resource table compiled into both deliverables: the three JetBrains Mono faces
# (taken straight from Debian's fonts-jetbrains-mono), the logo mark and the developer note.
# BinaryData::getNamedResource looks them up; ui/kit/NamedResources wraps it.
set(QUARVANE_FONT_DIR "/usr/share/fonts/truetype/jetbrains-mono")

set(QUARVANE_RESOURCE_FILES
    "${QUARVANE_FONT_DIR}/JetBrainsMono-Bold.ttf"
    "${QUARVANE_FONT_DIR}/JetBrainsMono-Light.ttf"
    "${QUARVANE_FONT_DIR}/JetBrainsMono-Regular.ttf"
    "${PROJECT_SOURCE_DIR}/resources/README.md"
    "${PROJECT_SOURCE_DIR}/resources/logo-icon.svg")

juce_add_binary_data(QuarvaneResources
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${QUARVANE_RESOURCE_FILES})

# juceaide's rule depends only on its list of inputs, which every configure rewrites: configuring
# again whenever a resource file changes is what regenerates the table.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUARVANE_RESOURCE_FILES})

# The plug-in is a shared object, so the table must be position independent too.
set_target_properties(QuarvaneResources PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_link_libraries(Quarvane PUBLIC QuarvaneResources)
