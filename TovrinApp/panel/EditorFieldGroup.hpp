#pragma once

#include <QWidget>

namespace tovrin {

class EditorCaption;
class OtpInputSurface;

// A caption over an input surface (radius 9, height 32) holding `input`.
class EditorFieldGroup : public QWidget {
    Q_OBJECT
public:
    EditorFieldGroup(QWidget* input, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    EditorCaption* caption() const { return caption_; }
    OtpInputSurface* surface() const { return surface_; }

private:
    EditorCaption* caption_;
    OtpInputSurface* surface_;
};

} // namespace tovrin
