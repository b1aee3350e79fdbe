#pragma once
// The browser page's files, served from a folder: the content type from the file's extension, and the
// file's .gz twin, when the build made one and the browser takes gzip; how long a browser may keep each,
// and a tag that tells it whether the one it keeps is still the file. Nothing outside the folder is
// reached, whatever the path asked.
#include <optional>
#include <string>
#include <string_view>

namespace Pellmora {

struct PageFile {
  std::string path;         // the file to send
  std::string contentType;  // of the file asked for, not of its .gz twin
  bool gzip = false;        // `path` is the .gz twin: sent with Content-Encoding: gzip
  std::string cacheControl; // of the file asked for (CacheControlOf)
  std::string etag;         // of the bytes sent: the twin's differs from the plain file's
};

// The file for a request path ("/" is index.html); nothing for a path that leaves the folder, names no
// regular file, or holds a hidden part.
std::optional<PageFile> FindPageFile(const std::string& dir, std::string_view urlPath, bool acceptsGzip);
std::string ContentTypeOf(std::string_view fileName);
// The page's files keep their names from one build to the next: only the service worker's cache tells
// builds apart (app/web/service_worker.js). So the worker, the page and its code are asked for again on
// every load ("no-cache": a 304 when the tag is alike), and a browser without the worker never runs one
// build's page with another's code; only the pictures, which any build may show, are kept a week.
std::string CacheControlOf(std::string_view fileName);
// Whether an If-None-Match header names the tag (or is "*").
bool MatchesTag(std::string_view ifNoneMatch, std::string_view etag);
// Whether an Accept-Encoding header takes gzip (and does not refuse it with q=0).
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace Pellmora
