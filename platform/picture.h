// A picture in memory: what a picture file, a picture blob or an application's function hands to
// the document. It holds one graphic, a raster picture (TBitmap) or a metafile (TMetafile).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/graphic.h"
#include "platform/object.h"
#include "platform/ustring.h"

namespace zortf {

class FileDescriptor;

class TPicture : public TObject {
 public:
  // Loads a picture file, choosing its decoder by the file's extension (ASCII case ignored): bmp,
  // ico and cur, wmf, emf, tif and tiff, jpg, jpeg and jpe, png, gif. Raises EInvalidGraphic
  // "Unknown picture file extension (<ext>)" for any other, EFOpenError "Cannot open file
  // "<name>". Not a regular file" for a folder, pipe or device, EFOpenError "Cannot open file
  // "<name>". <reason>" or EReadError "Stream read error" when the file cannot be read, and the
  // decoder's EInvalidGraphic for its content.
  void LoadFromFile(const String& fileName);
  // Loads the picture file fileName already open as file (OpenFile, OpenFileBeneath), reading it
  // through the descriptor only, never by its name again: the decoder and the errors are those of
  // LoadFromFile.
  void LoadFromOpenFile(const String& fileName, const FileDescriptor& file);
  // Loads a picture held in memory, recognising its format by its first bytes: JPEG, PNG, GIF,
  // BMP, icon, TIFF, Windows metafile (placeable or not), enhanced metafile. Raises
  // EInvalidGraphic "Unknown picture format" for anything else.
  void LoadFromBytes(std::span<const uint8_t> data);

  // The graphic, owned by the picture; none until one is loaded or set.
  TGraphic* Graphic() const { return graphic_.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> graphic) { graphic_ = std::move(graphic); }

  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }
  bool Empty() const { return !graphic_ || graphic_->Empty(); }
  // A Windows metafile that is not an enhanced one.
  bool IsWindowsMetafile() const;

 private:
  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace zortf
