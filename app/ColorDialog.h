#pragma once
#include <QColor>
#include <QColorDialog>

#include "texture/TintPalette.h"

namespace velmora {

QColor QColorOf(TColor color);
TColor TColorOf(const QColor& color);

// A colour dialog that keeps its colour between showings: each showing starts
// at it, and only a confirmed choice changes it. Always Qt's own dialog, the
// same on every desktop.
class TColorDialog : public QColorDialog {
    Q_OBJECT
public:
    TColorDialog(QWidget* parent, const char* name, TColor initial);

    TColor Color() const { return color_; }
    // Shows the dialog modally; true when the user confirmed a colour.
    bool Execute();

private:
    TColor color_;
};

}  // namespace velmora
