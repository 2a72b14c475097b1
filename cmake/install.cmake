# cmake --install: the executable under bin/, the assets under share/skyhook/. The executable
# looks for its assets relative to its own folder, so an installed tree keeps working wherever
# it is moved. The build tree's executables fall back on the source tree's assets while they
# run from inside the build folder; SKYHOOK_ASSETS overrides both (src/platform/data/asset_path.h).
set(SKYHOOK_INSTALL_BINDIR bin)
set(SKYHOOK_INSTALL_ASSETSDIR share/skyhook)
file(RELATIVE_PATH SKYHOOK_INSTALL_ASSETS "/prefix/${SKYHOOK_INSTALL_BINDIR}"
     "/prefix/${SKYHOOK_INSTALL_ASSETSDIR}")

# Only the file that searches needs these two; as definitions of the whole library they would
# part its precompiled headers from the targets that reuse them.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/data/asset_path.cpp PROPERTIES
  COMPILE_DEFINITIONS
    "SKYHOOK_INSTALL_ASSETS=\"${SKYHOOK_INSTALL_ASSETS}\";SKYHOOK_BUILD_DIR=\"${PROJECT_BINARY_DIR}\""
  SKIP_PRECOMPILE_HEADERS ON)

install(TARGETS skyhook RUNTIME DESTINATION ${SKYHOOK_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${SKYHOOK_INSTALL_ASSETSDIR})
