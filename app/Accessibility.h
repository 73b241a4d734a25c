#pragma once

namespace velmora {

class TMainForm;
class TSizeForm;
class TAboutForm;

// Screen readers get a view of the command buttons of their own; before the
// windows are made, as a view once made is kept.
void InstallScreenReaderViews();

// What a screen reader says of each window: every control has a name (the
// button's hint) and, where it helps, a description with the command's key;
// the pages and the controls without a hint are named too.
void DescribeForScreenReaders(TMainForm& main, TSizeForm& size, TAboutForm& about);

}  // namespace velmora
