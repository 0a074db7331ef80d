#pragma once

class AudioService;

// The entry point the audio module exports: a new audio service, owned by
// the caller. The suffix changes whenever AudioService changes shape, so an
// old module left beside a new program is refused instead of misused.
inline constexpr char audioModuleEntryName[] = "korvalo_audio_service_create_v2";
using AudioModuleEntry = AudioService *(*)();
