// A picture control: draws its picture stretched, centred or at its corner,
// every pixel opaque, cut to its rectangle. Without a picture it draws nothing.
#pragma once

#include "Graphics.h"
#include "TControl.h"

class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);
    static constexpr std::string_view ClassName = "TImage";

    const TPicture& Picture() const { return picture_; }
    // With AutoSize on, the control takes the picture's size, keeping its corner.
    void SetPicture(TPicture picture);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);

    // The area the picture covers, in client pixels.
    Rect PictureRect() const;
    void Paint(Surface& surface, const Rect& clip) override;
    // Every pixel of a picture is drawn: opaque where the picture covers it all.
    bool IsOpaque() const override;

private:
    void FitToPicture();

    TPicture picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool center_ = false;
};
