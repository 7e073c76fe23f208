// The Ogg Vorbis decoder, stb_vorbis, built here from its one file (Debian's stb on the desktop,
// the copy scripts/web-libs.sh installs on the page) so that its memory goes through the
// engine's hooks (AudioClip.cpp): a set-up header broken half way through a codebook stops it
// without freeing what it had taken, and the hooks give that back.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

void* ink_vorbis_malloc(size_t size);
void* ink_vorbis_realloc(void* p, size_t size);
void ink_vorbis_free(void* p);

#define malloc ink_vorbis_malloc
#define realloc ink_vorbis_realloc
#define free ink_vorbis_free
#include <stb_vorbis.h>
