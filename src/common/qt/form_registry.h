// One default instance per window, as the program's windows are used: created (and loaded, hidden)
// on first use, reached through get(), discarded by unload().
#pragma once

#include <QPointer>
#include <QWidget>

namespace qbk {

template <class Form>
class FormInstance {
public:
    // The window, created hidden on first use. Creating it runs its load step (the constructor).
    static Form* get() {
        if (!ptr()) ptr() = new Form();
        return ptr();
    }
    static bool isLoaded() { return !ptr().isNull(); }
    // Hide and discard the window; its fields are gone, the next get() starts afresh.
    static void unload() {
        if (Form* f = ptr()) {
            ptr().clear();
            f->hide();
            f->deleteLater();
        }
    }

private:
    static QPointer<Form>& ptr() {
        static QPointer<Form> p;
        return p;
    }
};

}  // namespace qbk
