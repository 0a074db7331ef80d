// A loadable library that is not an audio module: it lacks the entry point.
extern "C" __attribute__((visibility("default"))) int korvalo_unrelated_symbol()
{
    return 1;
}
