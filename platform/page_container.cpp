/*
 * Keeps the controls on each page and the current page number, which stays 0 until the first page
 * is added; pages count from 1 and sit at index number minus 1.
 */
#include "platform/page_container.h"

#include <algorithm>

namespace tk {

int PageContainer::AddPage() {
    pages_.emplace_back();
    if (current_ == 0) current_ = 1;
    return page_count();
}

bool PageContainer::Attach(int page, ControlId control) {
    if (page < 1 || page > page_count()) return false;
    // Erasing from every page first keeps a control on one page at most; reattaching to its own
    // page moves it to that page's end.
    for (std::vector<ControlId>& controls : pages_) std::erase(controls, control);
    pages_[page - 1].push_back(control);
    return true;
}

bool PageContainer::SetCurrent(int page) {
    if (page < 1 || page > page_count() || page == current_) return false;
    current_ = page;
    return true;
}

int PageContainer::PageOf(ControlId control) const {
    for (int number = 1; number <= page_count(); ++number) {
        const auto& controls = pages_[number - 1];
        if (std::find(controls.begin(), controls.end(), control) != controls.end()) return number;
    }
    return 0;
}

}  // namespace tk
