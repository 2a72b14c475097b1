/*
 * Holds the single shared settings object, built with its defaults on first use.
 */
#include "platform/graphics/render_settings.h"

namespace sky {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

}  // namespace sky
