#pragma once

#include <string>

#include "Classes/data/RkDataBase.h"

// The lazily created, process-wide instance of one fixed data table. T
// derives from RkDataBase, sets its path in its constructor (or picks its
// file with loadFile there) and befriends this class.
template <class T>
class RkDataTableInstance {
public:
    static T* get() {
        T*& instance = slot();
        if (!instance) {
            instance = new T();
            load(instance, instance->getFilePath().getString());
        }
        return instance;
    }

    // Drops the table so the next get() reads the file again.
    static void destroy() {
        T*& instance = slot();
        if (instance) instance->release();
        instance = nullptr;
    }

    // A file that does not parse binds nothing: the table is empty rather
    // than made of whatever came before the fault.
    static void load(RkDataBase* table, const std::string& path) {
        if (!table->loadData(path)) table->setXmlRoot(nullptr);
        table->init();
    }

private:
    static T*& slot() {
        static T* instance = nullptr;
        return instance;
    }
};
