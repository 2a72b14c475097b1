# The browser build (scripts/web configures it with emcmake): the same libraries of ours compiled
# with Emscripten against SDL2 and Bullet built from Debian's sources, the web window backend in
# place of the desktop one (SDL's audio device is the same: its port plays through WebAudio), and
# the assets preloaded into the page's file system. The desktop's Dear ImGui inspector,
# controller rumble and offscreen screenshots stay out; navigation links no Recast/Detour (see
# below).
set(SKYHOOK_SRC ${PROJECT_SOURCE_DIR}/src)
set(SKYHOOK_WEB_FLAGS -fexceptions)
add_compile_options(${SKYHOOK_WEB_FLAGS}
  # Its standard library has only <experimental/coroutine> (platform/routine falls back on it),
  # which its compiler calls deprecated.
  -Wno-deprecated-experimental-coroutine)
add_link_options(${SKYHOOK_WEB_FLAGS})

add_library(web_sdl2 INTERFACE)
target_include_directories(web_sdl2 SYSTEM INTERFACE ${SKYHOOK_WEB_SDL2}/include/SDL2)
target_link_libraries(web_sdl2 INTERFACE ${SKYHOOK_WEB_SDL2}/lib/libSDL2.a)
add_library(web_bullet INTERFACE)
target_include_directories(web_bullet SYSTEM INTERFACE ${SKYHOOK_WEB_BULLET}/include)
target_link_libraries(web_bullet INTERFACE ${SKYHOOK_WEB_BULLET}/lib/libbullet.a)
add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${SKYHOOK_WEB_HEADERS}
  /usr/include/recastnavigation)

file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${SKYHOOK_SRC}/*.cpp)
list(FILTER web_sources EXCLUDE REGEX
  "/platform/backend/sdl/(frame_pacer|sdl_window_backend)\\.cpp$|/platform/store/stored_confirmation\\.cpp$|/platform/render/(gl_window|imgui_renderer|inspector|offscreen_renderer|rumble_haptic_backend)\\.cpp$")
add_executable(skyhook_web ${web_sources})
set_target_properties(skyhook_web PROPERTIES OUTPUT_NAME skyhook SUFFIX .js)
target_include_directories(skyhook_web PRIVATE ${SKYHOOK_SRC})
target_compile_definitions(skyhook_web PRIVATE SKYHOOK_ASSETS_DIR="/assets"
  SKYHOOK_VERSION="${PROJECT_VERSION}" SKYHOOK_INSTALL_ASSETS="../assets"
  SKYHOOK_BUILD_DIR="/build")
target_link_libraries(skyhook_web PRIVATE web_sdl2 web_bullet web_headers idbfs.js)
set(web_fonts /usr/share/fonts/truetype/dejavu)
# SDL's audio calls these from its JavaScript (it resumes the page's audio on the first input and
# calls the mixing callback from the page's audio processing). They go in a file: the shell and
# Ninja would each take the dollar signs of their names for their own.
set(web_audio_functions ${CMAKE_BINARY_DIR}/sdl_audio_functions.json)
file(WRITE ${web_audio_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# ASYNCIFY lets the frame loop wait for the browser's animation frame and carry on where it was
# (platform/backend/web/web_window_backend.cpp).
target_link_options(skyhook_web PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=['WaitForAnimationFrame']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','IDBFS','addRunDependency','removeRunDependency']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_audio_functions}
  # The navigation layer compiles against Recast/Detour's headers, but no browser build of the
  # library exists here; the game scene never builds a navigation mesh, so its calls stay
  # unresolved (scripts/web checks that nothing else does).
  -sERROR_ON_UNDEFINED_SYMBOLS=0
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans.ttf@${web_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans-Bold.ttf@${web_fonts}/DejaVuSans-Bold.ttf")
