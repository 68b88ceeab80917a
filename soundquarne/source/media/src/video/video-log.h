// The log modules of the video library.
#ifndef MEDIA_VIDEO_VIDEO_LOG_H
#define MEDIA_VIDEO_VIDEO_LOG_H

namespace WmvPlayLib {

constexpr char kVideoModule[] = "video";
constexpr char kStreamModule[] = "CKzmStream";

}  // namespace WmvPlayLib

#endif
