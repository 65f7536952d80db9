// The pages of a SelectthefolderEx: which controls lie on which page and which page is current.
// The Win32 container shows and hides its page windows by it.
#pragma once

#include <cstdint>
#include <vector>

namespace tk {

class PageContainer {
  public:
    using ControlId = std::intptr_t;  // the control's window handle

    // Appends a page; the first one becomes current, later ones start hidden. Gives the count.
    // (A page's title and value only matter to a row of page titles, which no container of
    // this program draws.)
    int AddPage();
    // Moves the control onto the page (off any page it was on). False for a page that doesn't
    // exist.
    bool Attach(int page, ControlId control);
    // Makes the page current. The current number, or one below 1 or above the count, changes
    // nothing and gives false.
    bool SetCurrent(int page);

    int current() const { return current_; }
    int page_count() const { return static_cast<int>(pages_.size()); }
    // The page a control lies on, 0 for none.
    int PageOf(ControlId control) const;
    // A control on a page is shown exactly while its page is current.
    bool Shows(ControlId control) const { return PageOf(control) == current_ && current_ != 0; }

  private:
    std::vector<std::vector<ControlId>> pages_;  // the controls on each page
    int current_ = 0;
};

}  // namespace tk
