/*
 * Turns a request path into a file on disk with the headers that go with it, and reads the two
 * request headers that bear on the answer. FindPageFile picks the plain file or its gzip twin,
 * then takes the tag from the one picked; its caller hands that tag to MatchesTag to learn whether
 * a body is needed at all. Nothing is kept between calls: each one looks at the disk again.
 */
#include "server/page_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Pellmora {

namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& p) {
  // The error_code overload gives false for a path that cannot be examined, where the other would
  // throw.
  std::error_code error;
  return fs::is_regular_file(p, error);
}

// A strong tag from the file's size and modification time, as a new build writes each file anew.
std::string TagOf(const fs::path& p, bool gzip) {
  std::error_code error;
  const auto size = fs::file_size(p, error);
  const auto time = fs::last_write_time(p, error).time_since_epoch().count();
  char tag[64];
  // The quotes are part of the tag: ETag needs them, and MatchesTag compares them too.
  std::snprintf(tag, sizeof tag, "\"%llx-%llx%s\"", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(time), gzip ? "-gz" : "");
  return tag;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ContentTypeOf(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},         {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},         {".png", "image/png"},
      {".svg", "image/svg+xml"},             {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"}, {".data", "application/octet-stream"},
  };
  for (const auto& [ext, type] : kTypes)
    if (name.ends_with(ext)) return std::string(type);
  return "application/octet-stream";
}

std::string CacheControlOf(std::string_view name) {
  for (std::string_view picture : {".png", ".ico", ".svg"})
    if (name.ends_with(picture)) return "public, max-age=604800";
  return "no-cache";
}

bool MatchesTag(std::string_view header, std::string_view etag) {
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    // With no comma left, substr(0, npos) takes the whole rest, and the next line empties header,
    // which ends the loop.
    std::string_view tag = Trimmed(header.substr(0, comma));
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    if (tag.starts_with("W/")) tag.remove_prefix(2);  // If-None-Match compares weakly
    if (tag == "*" || tag == etag) return true;
  }
  return false;
}

bool AcceptsGzip(std::string_view header) {
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    std::string_view item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const std::size_t semi = item.find(';');
    std::string_view coding = item.substr(0, semi);
    while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
    if (coding != "gzip" && coding != "*") continue;
    if (semi == std::string_view::npos) return true;
    // For "br, gzip;q=0.5" br is passed over, and the search from index 2, just past "q=", finds
    // the 5, so gzip is taken; in "q=0.00" it finds nothing and gzip is refused.
    std::string_view q = item.substr(semi + 1);
    while (!q.empty() && q.front() == ' ') q.remove_prefix(1);
    // q=0, q=0.0, q=0.00...: refused.
    if (q.starts_with("q=0") && q.find_first_not_of("0.", 2) == std::string_view::npos) return false;
    return true;
  }
  return false;
}

std::optional<PageFile> FindPageFile(const std::string& dir, std::string_view urlPath, bool acceptsGzip) {
  if (!urlPath.starts_with('/')) return std::nullopt;
  std::string relative(urlPath.substr(1));
  // "/" becomes index.html, and "/docs/" becomes docs/index.html.
  if (relative.empty() || relative.ends_with('/')) relative += "index.html";
  // Each part a plain name: no "..", no hidden file, no backslash or NUL a file system might read otherwise.
  if (relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos) return std::nullopt;
  for (const auto& part : fs::path(relative))
    if (part.empty() || part.string().starts_with('.')) return std::nullopt;
  const fs::path file = fs::path(dir) / relative;
  if (!IsFile(file)) return std::nullopt;
  PageFile found{file.string(), ContentTypeOf(relative), false, CacheControlOf(relative), ""};
  // The twin counts only beside a plain file, checked above. Type and cache rule stay those of the
  // name asked for, so app.wasm.gz still goes out as application/wasm.
  if (fs::path gz = file.string() + ".gz"; acceptsGzip && IsFile(gz)) {
    found.path = gz.string();
    found.gzip = true;
  }
  found.etag = TagOf(found.path, found.gzip);
  return found;
}

}  // namespace Pellmora
