/*
 * Saves reach localStorage, which holds only strings, by way of base64, and come back as files in
 * emscripten's in-memory folder. RestoreSaveFolder has to run before the first KeepSaveFolder:
 * keeping also removes each prefixed key that has no file in the folder, so keeping a folder not
 * yet filled would erase the stored progress.
 */
#include "app/web/web_storage.h"

#include <emscripten.h>

namespace Pellmora {

namespace {

// Each file is one key, "pellmora:" and its name, holding its bytes in base64.
EM_JS(void, RestoreFolder, (const char* folder), {
  const dir = UTF8ToString(folder);
  try { FS.mkdir(dir); } catch (e) {}
  let storage;
  try { storage = window.localStorage; } catch (e) { return; }
  if (!storage) return;
  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    if (!key.startsWith('pellmora:')) continue;
    const name = key.substring(9);
    // A name with a slash, or one of the dot names, would not become a plain file directly in the
    // folder.
    if (name.indexOf('/') >= 0 || name === "" || name === '.' || name === '..') continue;
    const text = atob(storage.getItem(key) || "");
    const bytes = new Uint8Array(text.length);
    for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
    FS.writeFile(dir + '/' + name, bytes);
  }
});

EM_JS(void, KeepFolder, (const char* folder), {
  const dir = UTF8ToString(folder);
  let storage;
  try { storage = window.localStorage; } catch (e) { return; }
  if (!storage) return;
  const names = FS.readdir(dir).filter(n => n !== '.' && n !== '..' && FS.isFile(FS.stat(dir + '/' + n).mode));
  for (const name of names) {
    const bytes = FS.readFile(dir + '/' + name);
    let text = "";
    // btoa takes only characters up to 255, so each byte becomes one character of its own.
    for (let j = 0; j < bytes.length; ++j) text += String.fromCharCode(bytes[j]);
    try { storage.setItem('pellmora:' + name, btoa(text)); } catch (e) { console.warn('progress not kept: ' + e); }
  }
  // A file the save code removed (a temporary one) goes from the storage too.
  for (let i = storage.length - 1; i >= 0; --i) {
    // Counting down keeps the index inside the storage while removals shrink it.
    const key = storage.key(i);
    if (key.startsWith('pellmora:') && names.indexOf(key.substring(9)) < 0) storage.removeItem(key);
  }
});

}  // namespace

void RestoreSaveFolder() { RestoreFolder(kWebSaveFolder); }
void KeepSaveFolder() { KeepFolder(kWebSaveFolder); }

}  // namespace Pellmora
