// Writes the land of the world, from the shapefile given first, into the SQLite file given second as the layer "_wb".
// The build runs it, and QRNGIS carries the file within itself.
#include <QCoreApplication>
#include <iostream>

#include "mappack/formats/shapefile.h"
#include "mappack/formats/sql_layer.h"
#include "platform/os/file.h"

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " land.shp world_boundary.sqlite\n";
        return 2;
    }
    try {
        const mappack::TGIS_LayerSHP land(QString::fromLocal8Bit(argv[1]));
        os::removeFile(argv[2]);
        mappack::writeSqliteLayer(QString::fromLocal8Bit(argv[2]), "_wb", land);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
