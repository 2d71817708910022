/* Preloaded into every process of the sanitizer test run (./test.sh --sanitize)
 * and nowhere else: dlclose does nothing, so every library a process loads
 * stays mapped until it ends. The leak checker writes its report at the end;
 * a library unloaded before then shows up as "<unknown module>", which no
 * suppression can match. Built without the sanitizers, so it also serves the
 * uninstrumented programs the tests start (the X server, weston, playerctl). */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
