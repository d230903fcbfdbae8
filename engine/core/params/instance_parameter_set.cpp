#include "engine/core/params/instance_parameter_set.h"

// Ids by position: the catalog order of the set's parameters.
namespace {
constexpr long CPI_ids[QacCPParameterSet::NumberOfParameters] = {
    1245, 28, 10, 1045, 102, 66, 62, 63, 61, 65, 64, 1012, 101, 137, 69, 9,
    110, 1264, 1262, 1263, 140, 145, 1027, 1028, 1221, 1222, 75, 1225, 81, 139, 146, 1016,
    1251, 1250, 1267, 73, 74, 1258, 133, 1255, 1256, 1257, 70, 1358, 88, 1260, 136, 1010,
    1302, 1268, 89, 1218, 1219, 1220, 157, 71, 1216, 1217, 59, 1246, 1265, 1024, 60, 1050,
    127, 1052, 1053, 1055, 1023, 1230, 106, 36, 1051, 68, 125, 1056, 1049, 1054, 109, 1197,
    138, 121, 134, 35, 76, 1044, 1003, 43, 31, 90, 25, 1353, 1224, 124,
};
}  // namespace

const long* const QacCPParameterSet::Ids = CPI_ids;
constinit const std::array<int16_t, 1366> QacCPParameterSet::Positions = QacPositionsOfIds<1366>(CPI_ids);

#define QAC_FIELDS_CLASS QacCPParameterSet
#define QAC_FIELDS_FILE "engine/core/params/instance_fields.def"
#include "engine/core/params/field_switches.inc"
