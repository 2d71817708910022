/* Calls into SDL2, libopenmpt, libzip, libjpeg and zlib once each and prints what
   they say. Exits 0 when SDL's audio starts (SDL_AUDIODRIVER=disk or dummy works
   anywhere) and the other calls behave. */
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <libopenmpt/libopenmpt.h>
#include <zip.h>
#include <zlib.h>

#include <stdio.h>
/* jpeglib.h needs stdio.h first. */
#include <jpeglib.h>

int main(void)
{
    int failures = 0;

    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_AUDIO) == 0) {
        printf("SDL %s: audio driver %s\n", SDL_GetRevision(), SDL_GetCurrentAudioDriver());
        SDL_Quit();
    } else {
        printf("SDL_Init: %s\n", SDL_GetError());
        failures++;
    }

    /* Not a module: libopenmpt must refuse it. */
    static const char not_a_module[64] = "not a module";
    openmpt_module *module = openmpt_module_create_from_memory2(
        not_a_module, sizeof not_a_module, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
    printf("libopenmpt %s: refuses a non-module: %s\n",
           openmpt_get_string("library_version"), module ? "no" : "yes");
    if (module) {
        openmpt_module_destroy(module);
        failures++;
    }

    int error = 0;
    zip_t *archive = zip_open("no such archive.zip", ZIP_RDONLY, &error);
    printf("libzip %s: opening a missing file: %s\n", zip_libzip_version(),
           archive ? "opened" : "error");
    if (archive) {
        zip_close(archive);
        failures++;
    }

    struct jpeg_decompress_struct jpeg;
    struct jpeg_error_mgr jpeg_error;
    jpeg.err = jpeg_std_error(&jpeg_error);
    jpeg_create_decompress(&jpeg);
    printf("libjpeg API %d: decompressor created\n", JPEG_LIB_VERSION);
    jpeg_destroy_decompress(&jpeg);

    printf("zlib %s\n", zlibVersion());
    return failures ? 1 : 0;
}
