// Empty base of the engine classes that share the engine's constants.
#pragma once

class QacEngineConstants {};
