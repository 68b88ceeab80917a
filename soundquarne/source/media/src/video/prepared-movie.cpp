// Opening a movie ahead of its setup: the stream, the decoder and the
// frame at 0, decoded here as the reader's thread would decode it for a
// start at 0.
#include "video/prepared-movie.h"

#include <new>

void PreparedMovieDeleter::operator()(PreparedMovie *movie) const { delete movie; }

PreparedMoviePtr PrepareMovie(const char *path) {
  PreparedMoviePtr movie(new (std::nothrow) PreparedMovie);
  if (movie == nullptr) return movie;
  if (path == nullptr) {
    movie->result = E_INVALIDARG;
    return movie;
  }
  movie->stream = std::make_unique<WmvPlayLib::CKzmStream>();
  movie->result = movie->stream->OpenFile(path);
  if (FAILED(movie->result)) return movie;
  movie->decoder = std::make_unique<WmvPlayLib::MovieDecoder>();
  movie->result = movie->decoder->Open(movie->stream.get());
  if (FAILED(movie->result)) return movie;
  movie->firstFrame.resize(movie->decoder->GetFrameBytes());
  if (!movie->decoder->SeekTo(0, movie->firstFrame.data(), &movie->firstTime)) movie->firstFrame.clear();
  return movie;
}
