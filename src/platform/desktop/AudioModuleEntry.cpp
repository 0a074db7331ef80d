// The one entry point of the loadable audio module: makes the desktop audio
// service. LazyAudioService looks it up by this name.
#include "platform/desktop/AudioModuleEntry.h"
#include "platform/desktop/PulseAudioService.h"

extern "C" Q_DECL_EXPORT AudioService *korvalo_audio_service_create_v2()
{
    return new PulseAudioService;
}
