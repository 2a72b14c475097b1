# Precompiled headers: the standard library, GLM, nlohmann-json and Bullet reach nearly every
# translation unit through our own headers, and parsing them again for each one was most of the
# build's time. The libraries share one precompiled set; the tests and the benchmarks add their
# frameworks to it. SKYHOOK_PCH=OFF builds without them (to check that every file includes what
# it uses).
set(SKYHOOK_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <filesystem> <functional> <map>
  <memory> <optional> <string> <string_view> <type_traits> <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp> <btBulletDynamicsCommon.h>)

# The target's own precompiled set: the shared headers and the given extra ones.
function(skyhook_precompile target)
  if(SKYHOOK_PCH)
    target_precompile_headers(${target} PRIVATE ${SKYHOOK_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# Uses another target's precompiled set (the compile flags of both must be the same).
function(skyhook_reuse_headers target from)
  if(SKYHOOK_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
